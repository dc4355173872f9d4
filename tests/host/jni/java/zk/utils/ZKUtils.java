package zk.utils;

import java.util.ArrayList;
import java.util.List;

// The app shell's bridge class as a phone provides it, reduced to recording
// what the game sends and answering a few queries.
public final class ZKUtils {
    public static final List<String> calls = new ArrayList<>();

    public static void cpp_actionvoid(int action, String argument) {
        calls.add("void " + action + " " + argument);
    }

    public static void cpp_actionvoid_callback(int action, int tag, String argument) {
        calls.add("callback " + action + " " + tag + " " + argument);
    }

    public static String cpp_action_retstring(int action, String argument) {
        calls.add("string " + action + " " + argument);
        if (action == 136) return "Y";
        if (action == 40) return null;  // a null answer reads as an empty text
        return "echo:" + argument;
    }

    public static native void cppcallback(int tag, String value, int action);
    public static native String javaActionRetString(int action);
}
