package devscore;

/**
 * The test host's engine class. It offers both callbacks that other bridges
 * use and counts every call, so that the test can tell that devscorelib
 * never calls back.
 */
public class DVEngine {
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
