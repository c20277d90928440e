package devscore;

/**
 * The Java side of devscorelib as the native code expects it. The build
 * generates the JNI header from this declaration, so a wrong name or
 * signature on either side fails the build. The library never calls back.
 */
public class DVEngine {
    /**
     * Runs the test named in ".tmp_dv_file.tmp" ("type", "file1", "file2",
     * "out"); its log lines go to ".log_dv.tmp". 0 after a run, also when the
     * test logged errors; 1 when the call ended early.
     */
    public native int runCpp();
}
