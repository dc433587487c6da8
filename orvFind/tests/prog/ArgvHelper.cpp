// A program the open-with tests start in place of a user's application. What it is started with
// is the data under test, so its behaviour comes from the environment:
//   ORVH_COUNT   a file that gets one line per start (to count starts)
//   ORVH_REPORT  a file that gets the report too, written whole at the end
//   ORVH_VARS    comma-separated variable names to report
//   ORVH_MODE    print (default): the report on standard output, exit 0
//                silent: nothing on standard output
//                stdin: read standard input to its end first
//                endless: print lines without end
//                crash: the report, then abort()
//                sleep: wait ORVH_MS milliseconds first
//                spawn: start a copy of itself in sleep mode that writes its pid to ORVH_PID,
//                       then wait for it
// The report: "arg=<hex>" per argument, "cwd=<hex>", "ppid=<n>", per variable "var:NAME=<hex>"
// or "var:NAME unset", then "end". Hex keeps line feeds and other bytes exact.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

std::string env(const char *name)
{
    const char *v = std::getenv(name);
    return v ? v : "";
}

std::string hex(const std::string &bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

std::string report(int argc, char **argv)
{
    std::string text;
    for (int i = 1; i < argc; ++i)
        text += "arg=" + hex(argv[i]) + "\n";
    char cwd[4096] = {};
    text += "cwd=" + hex(getcwd(cwd, sizeof cwd) ? cwd : "?") + "\n";
    text += "ppid=" + std::to_string(getppid()) + "\n";
    std::string vars = env("ORVH_VARS");
    size_t start = 0;
    while (start < vars.size()) {
        size_t end = vars.find(',', start);
        if (end == std::string::npos)
            end = vars.size();
        const std::string name = vars.substr(start, end - start);
        if (!name.empty()) {
            const char *value = std::getenv(name.c_str());
            text += value ? "var:" + name + "=" + hex(value) + "\n" : "var:" + name + " unset\n";
        }
        start = end + 1;
    }
    return text + "end\n";
}

void appendLine(const std::string &path, const std::string &line)
{
    if (path.empty())
        return;
    if (FILE *f = std::fopen(path.c_str(), "a")) {
        std::fputs(line.c_str(), f);
        std::fclose(f);
    }
}

void writeWhole(const std::string &path, const std::string &text)
{
    if (path.empty())
        return;
    const std::string tmp = path + ".part";
    if (FILE *f = std::fopen(tmp.c_str(), "w")) {
        std::fputs(text.c_str(), f);
        std::fclose(f);
        std::rename(tmp.c_str(), path.c_str());
    }
}

void sleepMs(long ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

} // namespace

int main(int argc, char **argv)
{
    appendLine(env("ORVH_COUNT"), "start\n");
    const std::string mode = env("ORVH_MODE");
    if (mode == "sleep") {
        if (!env("ORVH_PID").empty())
            writeWhole(env("ORVH_PID"), std::to_string(getpid()));
        sleepMs(std::atol(env("ORVH_MS").c_str()));
    }
    if (mode == "spawn") {
        const pid_t child = fork();
        if (child == 0) {
            setenv("ORVH_MODE", "sleep", 1);
            execv(argv[0], argv);
            _exit(127);
        }
        int status = 0;
        waitpid(child, &status, 0);
    }
    if (mode == "stdin") {
        char buffer[4096];
        while (std::fread(buffer, 1, sizeof buffer, stdin) > 0) { }
    }
    if (mode == "endless") {
        const std::string line(1023, 'x');
        for (;;)
            std::printf("%s\n", line.c_str());
    }
    const std::string text = report(argc, argv);
    if (mode != "silent")
        std::fputs(text.c_str(), stdout);
    std::fflush(stdout);
    writeWhole(env("ORVH_REPORT"), text);
    if (mode == "crash")
        std::abort();
    return 0;
}
