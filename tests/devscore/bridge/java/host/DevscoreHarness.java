import java.io.PrintWriter;
import devscore.DVEngine;

/**
 * Loads devscorelib, calls runCpp a given number of times on one engine and
 * writes what it saw to harness.txt: one "result N" line per call, then
 * "callbacks N". Arguments: library path, number of calls.
 */
public class DevscoreHarness {
    public static void main(String[] args) throws Exception {
        System.load(args[0]);
        DVEngine engine = new DVEngine();
        int calls = args.length > 1 ? Integer.parseInt(args[1]) : 1;
        try (PrintWriter out = new PrintWriter("harness.txt", "UTF-8")) {
            for (int i = 0; i < calls; i++) {
                out.println("result " + engine.runCpp());
            }
            out.println("callbacks " + engine.callbacks);
        }
    }
}
