import java.io.PrintWriter;
import relaymap.RecordingEngine;

/**
 * Loads relaymaplib, runs it a given number of times on one recording engine and
 * writes what it saw to harness.txt: one "result N" line per call, then
 * "questions N", then one "progress X" line per progress callback.
 * Arguments: library path, cancel-at question (0 = never), number of calls.
 */
public class HostHarness {
    public static void main(String[] args) throws Exception {
        System.load(args[0]);
        RecordingEngine engine = new RecordingEngine(Integer.parseInt(args[1]));
        int calls = args.length > 2 ? Integer.parseInt(args[2]) : 1;
        try (PrintWriter out = new PrintWriter("harness.txt", "UTF-8")) {
            for (int i = 0; i < calls; i++) {
                out.println("result " + engine.runCpp());
            }
            out.println("questions " + engine.questions);
            for (float p : engine.progress) {
                out.println("progress " + p);
            }
        }
    }
}
