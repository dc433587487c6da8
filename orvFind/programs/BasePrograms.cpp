// Console programs of the base library, run by name: "orvFind XMem.simple".

#include <orv/Kernel.h>
#include <orv/Logger.h>
#include <orv/TestContext.h>
#include <orv/XMem.h>
#include <orv/XProcess.h>

#include <QFileInfo>

namespace {

// Memory blocks: fill, copy, compare, digest.
int xmemSimple(orv::Kernel &)
{
    orv::XMem block(4096, 'x');
    // The text takes the place of the 4096 filled bytes: get_string() must return it alone at the
    // end, with no "x" left over.
    block.setString(QStringLiteral("memory block test"));
    const orv::XMem copy(block);
    const bool same = copy.hasSameContents(block);
    const QString digest = block.toString_MD5();
    orv::Logger::logFormatted<orv::INFO>("XMem.simple, length:$ copies equal:$ md5:$",
                                         block.length(), same, digest);
    // The result tells which check failed: 10 for a copy that differs in contents or digest, 1 for
    // a text that doesn't read back, 0 for success.
    if (!same || copy.toString_MD5() != digest)
        return 10;
    return block.get_string() == QLatin1String("memory block test") ? 0 : 1;
}

// Key declaration and check: "--file" names a file that must exist.
int commandLineCheck(orv::Kernel &kernel)
{
    kernel.addMustHaveKeys(QStringLiteral("file"));
    kernel.addOptionalKeys(QStringLiteral("verbose"));
    // The keys have to be declared before this check. If it fails, the program shows a usage
    // example and ends with the value that call returns, before any key is read.
    if (!kernel.checkKeys())
        return kernel.showExample(QStringLiteral("--file /etc/hostname"),
                                  QStringLiteral("checks that the file exists"));
    if (kernel.isBool(QStringLiteral("verbose"), false))
        kernel.showParsedArgs(0);
    // The key is mandatory and checked above, so the empty default is just a fallback.
    const QFileInfo file = kernel.getFile(QStringLiteral("file"), QFileInfo());
    // Logged as an absolute path, so a relative argument shows which directory it was resolved
    // against.
    orv::Logger::logFormatted<orv::INFO>("cmdline.check, file '$' exists:$",
                                         file.absoluteFilePath(), file.exists());
    return file.exists() ? 0 : 4;
}

// Runs "--program" with "--args" as a child and ends with its exit code.
int processSync(orv::Kernel &kernel)
{
    // Only the program is mandatory. Without "--args" the arguments are the empty default passed
    // below.
    kernel.addMustHaveKeys(QStringLiteral("program"));
    kernel.addOptionalKeys(QStringLiteral("args"));
    if (!kernel.checkKeys())
        return kernel.showExample(QStringLiteral("--program echo --args \"hello world\""),
                                  QString());
    orv::XProcess process;
    process.setProgram(kernel.getStringExt(QStringLiteral("program"), QString()));
    process.setArgs(kernel.getStringExt(QStringLiteral("args"), QString()), false);
    // Returns when the child has ended, so its exit code, run time and output can all be read from
    // the result.
    const orv::XProcessResult result = process.sync_process_result(0);
    orv::Logger::logFormatted<orv::INFO>("process.sync, exit code:$ in $ sec", result.exitCode,
                                         result.format_time());
    // A child that printed nothing adds no empty log line.
    if (result.has_output())
        orv::Logger::logFormatted<orv::INFO>("$", result.get_out_elided(2000, 2000));
    // Passed on unchanged, so a caller sees the child's failure as this program's own.
    return result.exitCode;
}

// Ties each name given on the command line to its function and a short description. The
// std::function wrapper spells out the signature the three share: a Kernel reference in, an exit
// code out. The entries are built during static initialisation, and none of the functions is
// called here.
orv::ModuleTests basePrograms {
    orv::TestContextAdder(std::function<int(orv::Kernel &)>(xmemSimple), "XMem.simple",
                          "memory blocks: fill, copy, compare, digest", true),
    orv::TestContextAdder(std::function<int(orv::Kernel &)>(commandLineCheck), "cmdline.check",
                          "key check: --file must name an existing file", true),
    orv::TestContextAdder(std::function<int(orv::Kernel &)>(processSync), "process.sync",
                          "runs --program with --args as a child, ends with its code", true),
};

} // namespace
