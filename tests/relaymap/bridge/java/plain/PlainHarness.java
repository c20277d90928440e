import java.io.PrintWriter;
import relaymap.Engine;

/** Loads relaymaplib, runs it once on an engine without callbacks, writes "result N" to harness.txt. */
public class PlainHarness {
    public static void main(String[] args) throws Exception {
        System.load(args[0]);
        Engine engine = new Engine();
        try (PrintWriter out = new PrintWriter("harness.txt", "UTF-8")) {
            out.println("result " + engine.runCpp());
        }
    }
}
