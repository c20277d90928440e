package conversion;

/**
 * The Java side of morphlib as the native code expects it. The build generates
 * the JNI header from this declaration, so a wrong name or signature on either
 * side fails the build. The library never calls back into this object.
 */
public class Engine {
    /** Runs the conversion of ".tmp_convert_file.tmp"; 0 after a run, 1 when it ended early. */
    public native int runCpp();
}
