// A child program for the child-process tests; it acts on its first argument:
//   exit N      writes "out" to standard output and "err" to standard error, ends with N
//   print N     writes N bytes to standard output and N to standard error, ends with 0
//   env NAME    writes the variable's value (or "<unset>"), ends with 0
//   args ...    writes every further argument on a line of its own, ends with 0
//   crash       ends by abort()
//   report ...  writes its working folder, every further argument and the variable
//               ORV_REPORT_VAR, one per line, to the file named by ORV_REPORT_FILE

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

int main(int argc, char **argv)
{
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "exit" && argc > 2) {
        std::fputs("out\n", stdout);
        std::fputs("err\n", stderr);
        return std::atoi(argv[2]);
    }
    if (mode == "print" && argc > 2) {
        const long n = std::atol(argv[2]);
        const std::string chunk(4096, 'x');
        const std::string errChunk(4096, 'y');
        for (long done = 0; done < n; done += 4096) {
            const size_t len = static_cast<size_t>(std::min<long>(4096, n - done));
            std::fwrite(chunk.data(), 1, len, stdout);
            std::fwrite(errChunk.data(), 1, len, stderr);
        }
        return 0;
    }
    if (mode == "env" && argc > 2) {
        const char *value = std::getenv(argv[2]);
        std::printf("%s", value ? value : "<unset>");
        return 0;
    }
    if (mode == "args") {
        for (int i = 2; i < argc; ++i)
            std::printf("%s\n", argv[i]);
        return 0;
    }
    if (mode == "report") {
        const char *path = std::getenv("ORV_REPORT_FILE");
        FILE *out = path ? std::fopen(path, "w") : nullptr;
        if (!out)
            return 98;
        char cwd[4096] = {};
        std::fprintf(out, "cwd=%s\n", getcwd(cwd, sizeof cwd) ? cwd : "?");
        for (int i = 2; i < argc; ++i)
            std::fprintf(out, "arg=%s\n", argv[i]);
        const char *var = std::getenv("ORV_REPORT_VAR");
        std::fprintf(out, "var=%s\n", var ? var : "<unset>");
        std::fclose(out);
        return 0;
    }
    if (mode == "crash")
        std::abort();
    return 99;
}
