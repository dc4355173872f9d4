package com.nuvra;

public class BaseActivity {
    public static String getShotTempPath() {
        return "/cache/shot_temp.png";
    }
}
