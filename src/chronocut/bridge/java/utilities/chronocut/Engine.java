package utilities.chronocut;

/**
 * The Java side of chronocutlib as the native code expects it. The build
 * generates the JNI header from this declaration, so a wrong name or signature
 * on either side fails the build.
 */
public class Engine {
    /** Runs the engine with the options of ".tmp_chronocut_file.tmp"; 0 after a run, 1 when it ended early. */
    public native int runCpp();

    /** Part of the common engine interface; the Chronocut engine never asks it. */
    public boolean isCancelledCpp() {
        return false;
    }

    /** Part of the common engine interface; the Chronocut engine reports no progress. */
    public void setProgressCpp(float progress) {
    }
}
