#pragma once

// Shared pieces of the preview tests: a pane with its container and chooser, the helper program
// as the bound application, and the settings a test changes put back.

#include "RunnerSupport.h"
#include "TestDir.h"

#include "gui/config/ConfigOrvFinder.h"
#include "gui/previews/ContextPreviews.h"
#include "gui/previews/DiaExecFile.h"
#include "gui/previews/XContainerPreviews.h"
#include "prog/MapOpenWith.h"

#include <orv/KernelGUI.h>
#include <orv/XBox.h>

#include <QFile>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

namespace prevtest {

// A pane as the main window builds one: a bound widget beside its container.
struct Pane
{
    Pane()
    {
        auto *layout = new QVBoxLayout(&host);
        layout->addWidget(bound);
        container = new orvFinder::XContainerPreviews();
        layout->addWidget(container);
        container->addStandardPreviews();
        chooser.setName(QStringLiteral("CONTEXT-TEST"));
        chooser.ini(bound, container);
        host.resize(800, 600);
        host.show();
    }

    QWidget host;
    QWidget *bound = new QWidget;
    orvFinder::XContainerPreviews *container = nullptr;
    orvFinder::ContextPreviews chooser;
};

// The helper as a bound application that starts without shown output; each start adds a line to
// the count file.
inline orvFinder::OpenWith countingApp(const QString &name, const QString &countFile)
{
    orvFinder::OpenWith ow = runtest::helperApp(name, QString(), false);
    ow.env = QStringLiteral("--ORVH_COUNT ") + countFile;
    return ow;
}

inline int starts(const QString &countFile)
{
    return QFile::exists(countFile) ? runtest::countLines(countFile) : 0;
}

// What a test changes of the process-wide state, put back when it ends.
struct StateGuard
{
    StateGuard()
        : openWithConfig(winFinderConfig.openWithConfig)
        , timeout(winFinderConfig.timeout_test_process)
    {
        MapOpenWith::instance().clear();
        orv::XBox::clearAnswers();
        orv::KernelGUI::set_modifier(0);
    }
    ~StateGuard()
    {
        MapOpenWith::instance().clear();
        orv::XBox::clearAnswers();
        orv::KernelGUI::set_modifier(0);
        orvFinder::DiaExecFile::setRunner(nullptr);
        winFinderConfig.openWithConfig = openWithConfig;
        winFinderConfig.timeout_test_process = timeout;
    }
    QString openWithConfig;
    unsigned timeout;
};

} // namespace prevtest
