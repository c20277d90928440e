import java.io.PrintWriter;
import tessel.TXEngine;

/** Runs tessellib once on a host class that lacks the callbacks; writes "result N" to harness.txt. */
public class PlainHarness {
    public static void main(String[] args) throws Exception {
        System.load(args[0]);
        int result = new TXEngine().runCpp();
        try (PrintWriter out = new PrintWriter("harness.txt", "UTF-8")) {
            out.println("result " + result);
        }
    }
}
