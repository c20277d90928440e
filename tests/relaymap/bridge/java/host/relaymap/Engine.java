package relaymap;

/** The test host's engine class, with both callbacks. */
public class Engine {
    public native int runCpp();

    public boolean isCancelledCpp() {
        return false;
    }

    public void setProgressCpp(float progress) {
    }
}
