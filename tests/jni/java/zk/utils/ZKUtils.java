// ZKUtils.java — the Java side as the bridge test sees it: records every call it receives and
// answers through the native callback, as the application's class of the same name would.
package zk.utils;

import java.util.ArrayList;
import java.util.List;

public class ZKUtils {
    public static native void cppcallback(int value, String text, int code);

    private static final List<String> received = new ArrayList<>();

    public static void cpp_actionvoid(int code, String param) {
        received.add("void " + code + " [" + param + "]");
    }

    // Answers on the calling thread before returning, the way a dialog closed at once would.
    public static void cpp_actionvoid_callback(int code, int tag, String param) {
        received.add("callback " + code + " " + tag + " [" + param + "]");
        cppcallback(tag, "answer to " + param, code);
    }

    public static String cpp_action_retstring(int code, String param) {
        received.add("string " + code + " [" + param + "]");
        switch (code) {
            case 78: return "Huawei_InTouch";
            case 79: return "0";
            case 80: return "";
            default: return "echo " + param;
        }
    }

    // For the test: what arrived since the last call, one line each.
    public static String takeReceived() {
        String lines = String.join("\n", received);
        received.clear();
        return lines;
    }

    // For the test: an answer the Java side sends on its own.
    public static void answer(int value, String text, int code) {
        cppcallback(value, text, code);
    }
}
