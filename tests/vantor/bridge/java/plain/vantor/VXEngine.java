package vantor;

/** An engine class without the callbacks: the run must go on without them. */
public class VXEngine {
    public native int runCpp();
}
