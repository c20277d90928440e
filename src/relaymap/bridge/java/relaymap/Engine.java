package relaymap;

/**
 * The Java side of relaymaplib as the native code expects it. The build generates
 * the JNI header from this declaration, so a wrong name or signature on either
 * side fails the build.
 */
public class Engine {
    /** Runs the engine with the options of ".tmp_relaymap_file.tmp"; 0 after a run, 1 when it ended early. */
    public native int runCpp();

    /** Asked by the engine between its stages. */
    public boolean isCancelledCpp() {
        return false;
    }

    /** Receives the engine's progress, from 0 to 1. */
    public void setProgressCpp(float progress) {
    }
}
