package utilities.namefind;

/** A host class without the two callbacks: the run must neither stop nor fail. */
public class Engine {
    public native int runCpp();
}
