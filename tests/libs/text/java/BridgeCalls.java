import java.lang.reflect.Method;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.StandardCopyOption;
import java.util.ArrayList;
import java.util.List;

/**
 * Runs the bridge calls a call list names, one after another in this JVM.
 * A call is a block of lines: "library class optionFile logFile", then the
 * lines of its option file; an empty line ends the block. After call n the
 * log exchange file is copied to calls/n.log, and "n result" is written to
 * calls.txt. Arguments: the folder of the libraries, the call list.
 */
public class BridgeCalls {
    public static void main(String[] args) throws Exception {
        List<String> results = new ArrayList<>();
        List<String> loaded = new ArrayList<>();
        Files.createDirectories(Path.of("calls"));
        List<String> lines = Files.readAllLines(Path.of(args[1]), StandardCharsets.UTF_8);
        lines.add("");
        List<String> block = new ArrayList<>();
        for (String line : lines) {
            if (!line.isEmpty()) {
                block.add(line);
                continue;
            }
            if (block.isEmpty()) continue;
            String[] call = block.get(0).split(" ");
            if (!loaded.contains(call[0])) {
                System.load(Path.of(args[0], "lib" + call[0] + ".so").toAbsolutePath().toString());
                loaded.add(call[0]);
            }
            Files.write(Path.of(call[2]), block.subList(1, block.size()), StandardCharsets.UTF_8);
            Object engine = Class.forName(call[1]).getDeclaredConstructor().newInstance();
            Method runCpp = engine.getClass().getMethod("runCpp");
            int result = (Integer) runCpp.invoke(engine);
            int n = results.size();
            Files.copy(Path.of(call[3]), Path.of("calls", n + ".log"), StandardCopyOption.REPLACE_EXISTING);
            results.add(n + " " + result);
            block.clear();
        }
        Files.write(Path.of("calls.txt"), results, StandardCharsets.UTF_8);
    }
}
