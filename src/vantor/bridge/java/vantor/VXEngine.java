package vantor;

/**
 * The Java side of vantorlib as the native code expects it. The build generates
 * the JNI header from this declaration, so a wrong name or signature on either
 * side fails the build.
 */
public class VXEngine {
    /** Compares the pair files named in ".tmp_vx_file.tmp"; 0 after a run, 1 when it ended early. */
    public native int runCpp();

    /** Asked before every block of permutations. */
    public boolean isCancelledCpp() {
        return false;
    }

    /** Receives the share of permutations done, from 0 to 1. */
    public void setProgressCpp(float progress) {
    }
}
