import java.io.PrintWriter;
import utilities.namefind.Engine;

/** Runs auxlib once on a host class that lacks the callbacks; writes "result N" to harness.txt. */
public class PlainHarness {
    public static void main(String[] args) throws Exception {
        System.load(args[0]);
        int result = new Engine().runCpp();
        try (PrintWriter out = new PrintWriter("harness.txt", "UTF-8")) {
            out.println("result " + result);
        }
    }
}
