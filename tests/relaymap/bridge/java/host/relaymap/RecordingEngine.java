package relaymap;

import java.util.ArrayList;
import java.util.List;

/** Records every callback; answers "cancelled" from the k-th question on (never when k is 0). */
public class RecordingEngine extends Engine {
    public final List<Float> progress = new ArrayList<>();
    public int questions = 0;
    private final int cancelAt;

    public RecordingEngine(int cancelAt) {
        this.cancelAt = cancelAt;
    }

    @Override
    public boolean isCancelledCpp() {
        questions++;
        return cancelAt > 0 && questions >= cancelAt;
    }

    @Override
    public void setProgressCpp(float value) {
        progress.add(value);
    }
}
