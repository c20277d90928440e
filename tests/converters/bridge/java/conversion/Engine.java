package conversion;

/**
 * The test host's engine class. It offers both callbacks of the bridges that
 * call back and counts every call, so the test can show that morphlib never
 * makes one.
 */
public class Engine {
    public int callbacks = 0;

    public native int runCpp();

    public boolean isCancelledCpp() {
        callbacks++;
        return false;
    }

    public void setProgressCpp(float progress) {
        callbacks++;
    }
}
