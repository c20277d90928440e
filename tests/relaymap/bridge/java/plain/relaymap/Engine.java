package relaymap;

/** An engine class without the two callbacks: the library must run all the same. */
public class Engine {
    public native int runCpp();
}
