package tessel;

/** A host class without the two callbacks: the run must neither stop nor fail. */
public class TXEngine {
    public native int runCpp();
}
