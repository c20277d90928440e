package utilities.chronocut;

import java.io.PrintWriter;

/**
 * Loads chronocutlib, calls runCpp a given number of times on one engine and
 * writes what it saw to harness.txt: one "result N" line per call, then
 * "callbacks Q P" with the number of cancellation questions and progress reports.
 * Arguments: library path, number of calls.
 */
public class BridgeHarness {
    public static void main(String[] args) throws Exception {
        System.load(args[0]);
        int calls = args.length > 1 ? Integer.parseInt(args[1]) : 1;
        Engine engine = new Engine();
        try (PrintWriter out = new PrintWriter("harness.txt", "UTF-8")) {
            for (int i = 0; i < calls; i++) {
                out.println("result " + engine.runCpp());
            }
            out.println("callbacks " + engine.cancelQuestions + " " + engine.progressReports);
        }
    }
}
