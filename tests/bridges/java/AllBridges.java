import java.io.PrintWriter;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import java.util.concurrent.Callable;
import java.util.concurrent.CountDownLatch;
import java.util.concurrent.TimeUnit;

/**
 * Loads the seven bridge libraries into one JVM and runs them one after the
 * other, then two of them at once on two threads. After each call it copies
 * the call's log exchange file to calls/<n>-<library>.log and writes
 * "<n> <library> <result>" to calls.txt, for the test script to compare.
 * Arguments: the folder of the libraries.
 */
public class AllBridges {
    private static final List<String> calls = new ArrayList<>();

    public static void main(String[] args) throws Exception {
        for (String name : new String[] {"tessellib", "chronocutlib", "auxlib", "relaymaplib", "vantorlib",
                                         "morphlib", "devscorelib"}) {
            System.load(Path.of(args[0], "lib" + name + ".so").toAbsolutePath().toString());
        }
        Files.createDirectories(Path.of("calls"));

        tessel("a.txt");
        tessel("b.txt");
        run("chronocutlib", ".tmp_chronocut_file.tmp", ".log_chronocut_file.tmp",
            List.of("paragraph=", "input=dated.txt", "output=dated-marked.txt", "select=dated-select.txt",
                    "years=1", "start=2001-01-01", "end=2002-12-31"),
            () -> new utilities.chronocut.Engine().runCpp());
        run("auxlib", ".tmp_namefind_file.tmp", ".log_namefind_file.tmp",
            List.of("infilepath a.txt", "outlistfilepath nouns.txt"),
            () -> new utilities.namefind.Engine().runCpp());
        run("relaymaplib", ".tmp_relaymap_file.tmp", ".log_relaymap_file.tmp",
            List.of("wtgfilepath a.wtg", "ptgfilepath a.ptg", "seedword river", "targetword mill"),
            () -> new relaymap.Engine().runCpp());
        vantor();
        run("morphlib", ".tmp_convert_file.tmp", ".log_convert.tmp",
            List.of("type vtxexport", "infile a.wtg", "outfile a-nodes.csv"),
            () -> new conversion.Engine().runCpp());
        run("devscorelib", ".tmp_dv_file.tmp", ".log_dv.tmp",
            List.of("type word", "file1 a.wrd", "file2 b.wrd", "out words.txt"),
            () -> new devscore.DVEngine().runCpp());
        tessel("a.txt");

        // Two libraries at once: each log exchange file must hold only its own
        // call's lines. Each engine's first cancellation question waits until
        // the other engine is running too, so the two calls surely overlap.
        writeOptions(".tmp_tx_file.tmp", List.of("sourcefilepath big.txt"));
        writeOptions(".tmp_vx_file.tmp", List.of("pr1=a.pr", "pr2=b.pr", "permute=20000", "seed=7"));
        CountDownLatch bothRunning = new CountDownLatch(2);
        int[] results = new int[2];
        Thread first = new Thread(() -> results[0] = new tessel.TXEngine() {
            @Override
            public boolean isCancelledCpp() {
                meet(bothRunning);
                return false;
            }
        }.runCpp());
        Thread second = new Thread(() -> results[1] = new vantor.VXEngine() {
            @Override
            public boolean isCancelledCpp() {
                meet(bothRunning);
                return false;
            }
        }.runCpp());
        first.start();
        second.start();
        first.join();
        second.join();
        keep("tessellib", ".log_tx_file.tmp", results[0]);
        keep("vantorlib", ".log_vx_file.tmp", results[1]);

        calls.add("overlapped " + (bothRunning.getCount() == 0));
        Files.write(Path.of("calls.txt"), calls, StandardCharsets.UTF_8);
    }

    // The first question of each engine counts down once and waits for the other's.
    private static void meet(CountDownLatch bothRunning) {
        if (asked.get() == null) {
            asked.set(Boolean.TRUE);
            bothRunning.countDown();
            try {
                bothRunning.await(60, TimeUnit.SECONDS);
            } catch (InterruptedException e) {
                Thread.currentThread().interrupt();
            }
        }
    }

    private static final ThreadLocal<Boolean> asked = new ThreadLocal<>();

    private static void tessel(String text) throws Exception {
        run("tessellib", ".tmp_tx_file.tmp", ".log_tx_file.tmp",
            List.of("sourcefilepath " + text, "minwordfreq 1", "minpairfreq 1"),
            () -> new tessel.TXEngine().runCpp());
    }

    private static void vantor() throws Exception {
        run("vantorlib", ".tmp_vx_file.tmp", ".log_vx_file.tmp",
            List.of("pr1=a.pr", "pr2=b.pr", "permute=100", "seed=7"),
            () -> new vantor.VXEngine().runCpp());
    }

    private static void run(String library, String optionFile, String logFile, List<String> options,
                            Callable<Integer> call) throws Exception {
        writeOptions(optionFile, options);
        keep(library, logFile, call.call());
    }

    private static void writeOptions(String optionFile, List<String> options) throws Exception {
        Files.write(Path.of(optionFile), options, StandardCharsets.UTF_8);
    }

    private static void keep(String library, String logFile, int result) throws Exception {
        String label = calls.size() + "-" + library;
        Files.copy(Path.of(logFile), Path.of("calls", label + ".log"));
        calls.add(label + " " + result);
    }
}
