import java.io.PrintWriter;
import vantor.VXEngine;

/** Loads vantorlib and runs it once on an engine class without callbacks; writes "result N" to harness.txt. */
public class PlainHarness {
    public static void main(String[] args) throws Exception {
        System.load(args[0]);
        VXEngine engine = new VXEngine();
        try (PrintWriter out = new PrintWriter("harness.txt", "UTF-8")) {
            out.println("result " + engine.runCpp());
        }
    }
}
