import java.util.concurrent.CountDownLatch;
import zk.utils.ZKUtils;

// Loads the game's native library the way the app does and drives the bridge
// both ways: the game's sends reach the Java methods with their texts intact,
// and host callbacks from Java threads reach the game's receiver in order.
public final class SeamCheck {
    static native String sendFromGame();
    static native String deliverPending();

    static int failures = 0;

    static void expect(String what, Object got, Object want) {
        if (!want.equals(got)) {
            System.out.println("FAIL " + what + ": got [" + got + "] want [" + want + "]");
            failures++;
        }
    }

    public static void main(String[] args) throws Exception {
        System.load(args[0]);
        // The engine runs on a thread of its own, as SDL's main thread does on a
        // phone, and stays alive while the shell's threads call back.
        String[] got = new String[2];
        CountDownLatch sent = new CountDownLatch(1), calledBack = new CountDownLatch(1);
        Thread engine = new Thread(() -> {
            got[0] = sendFromGame();
            sent.countDown();
            try {
                calledBack.await();
            } catch (InterruptedException e) {
                return;
            }
            got[1] = deliverPending();
        });
        engine.start();
        sent.await();
        expect("answers", got[0], "Y||/cache/shot_temp.png|echo:\u4e2d\u6587 \ud83d\udc51");
        expect("calls", String.join(";", ZKUtils.calls),
               "void 12 5,-2,-1,0,0,,0,0;callback 3 7 \u7559\u4e0b\u5417?;string 136 2;string 40 ;"
               + "string 28 \u4e2d\u6587 \ud83d\udc51");

        // Host callbacks from the Java main thread and a second Java thread.
        ZKUtils.cppcallback(7, "\u662f", 3);
        Thread t = new Thread(() -> {
            ZKUtils.cppcallback(8, "second", 3);
            ZKUtils.cppcallback(9, null, 30);
        });
        t.start();
        t.join();
        calledBack.countDown();
        engine.join();
        expect("delivered", got[1], "7:\u662f:3|8:second:3|9::30|");
        expect("query", ZKUtils.javaActionRetString(5), "answer 5");

        if (failures == 0) System.out.println("JNI seam round trip passed");
        System.exit(failures == 0 ? 0 : 1);
    }
}
