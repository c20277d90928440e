package utilities.namefind;

/**
 * The Java side of auxlib as the native code expects it. The build generates
 * the JNI header from this declaration, so a wrong name or signature on either
 * side fails the build.
 */
public class Engine {
    /** Runs Namefind with the options of ".tmp_namefind_file.tmp"; 0 after a run, 1 when it ended early. */
    public native int runCpp();

    /** Asked by the engine before every paragraph of both passes. */
    public boolean isCancelledCpp() {
        return false;
    }

    /** Receives the engine's progress, once per run. */
    public void setProgressCpp(float progress) {
    }
}
