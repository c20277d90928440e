import conversion.Engine;
import java.io.PrintWriter;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.nio.file.StandardCopyOption;

/**
 * Loads morphlib and runs one call per scenario in the current folder, on one
 * engine object. For scenario S the option exchange file is a copy of
 * "S.options" (or absent when there is no such file); after the call the log
 * exchange file is copied to "S.log". Writes "result S N" per call and then
 * "callbacks N" to harness.txt.
 * Arguments: library path, scenario names.
 */
public class ConverterHarness {
    public static void main(String[] args) throws Exception {
        System.load(args[0]);
        Engine engine = new Engine();
        Path options = Paths.get(".tmp_convert_file.tmp");
        Path log = Paths.get(".log_convert.tmp");
        try (PrintWriter out = new PrintWriter("harness.txt", "UTF-8")) {
            for (int i = 1; i < args.length; i++) {
                String scenario = args[i];
                Path source = Paths.get(scenario + ".options");
                if (Files.exists(source)) {
                    Files.copy(source, options, StandardCopyOption.REPLACE_EXISTING);
                } else {
                    Files.deleteIfExists(options);
                }
                int result = engine.runCpp();
                if (Files.exists(log)) {
                    Files.copy(log, Paths.get(scenario + ".log"), StandardCopyOption.REPLACE_EXISTING);
                }
                out.println("result " + scenario + " " + result);
            }
            out.println("callbacks " + engine.callbacks);
        }
    }
}
