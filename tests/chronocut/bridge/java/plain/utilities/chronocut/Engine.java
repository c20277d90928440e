package utilities.chronocut;

/** A host engine class without the callback methods. */
public class Engine {
    public native int runCpp();
}
