package vantor;

/** The test host's engine class, with both callbacks. */
public class VXEngine {
    public native int runCpp();

    public boolean isCancelledCpp() {
        return false;
    }

    public void setProgressCpp(float progress) {
    }
}
