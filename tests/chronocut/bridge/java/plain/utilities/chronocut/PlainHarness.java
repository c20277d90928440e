package utilities.chronocut;

import java.io.PrintWriter;

/** Loads chronocutlib and runs the engine once; writes "result N" to harness.txt. */
public class PlainHarness {
    public static void main(String[] args) throws Exception {
        System.load(args[0]);
        try (PrintWriter out = new PrintWriter("harness.txt", "UTF-8")) {
            out.println("result " + new Engine().runCpp());
        }
    }
}
