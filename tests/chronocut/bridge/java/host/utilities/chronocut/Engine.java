package utilities.chronocut;

/** The test host's engine class: declares both callbacks and counts every call of them. */
public class Engine {
    public int cancelQuestions = 0;
    public int progressReports = 0;

    public native int runCpp();

    public boolean isCancelledCpp() {
        cancelQuestions++;
        return false;
    }

    public void setProgressCpp(float progress) {
        progressReports++;
    }
}
