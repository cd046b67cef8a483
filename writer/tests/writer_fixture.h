// A programs' folder of its own for each test: data/ and userdata/ in the test's temporary folder,
// with the writer's folders pointing at it, and helpers that act inside a modal dialog's loop.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTimer>
#include <QWidget>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "platform/forms/tests/dialog_probe.h"
#include "platform/win/ini_file.h"
#include "writer/globals.h"

namespace writer::testing {

// Runs action once widget is the modal window in front in this test, from inside its loop. A
// dialog that is still open a while after the action is closed, and the test fails.
inline void WhenModal(QWidget& widget, std::function<void()> action) {
    auto* timer = new QTimer(forms::testing::ForThisTest());
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, &widget, [timer, &widget, action] {
        if (QApplication::activeModalWidget() != &widget) return;
        timer->stop();
        timer->deleteLater();
        forms::testing::ActOnModal(widget, action);
    });
    timer->start();
}

class WriterTest : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("KELVOR_PRINTER", "pdf", 1);
        programs_ = QString::fromLocal8Bit(std::getenv("KELVOR_TEST_TMP")) + "/programs/";
        QDir().mkpath(programs_ + "data");
        QDir().mkpath(programs_ + "userdata");
        SetFolders(programs_.toStdString());
        PrinterPresent = true;
        NewPlanFlag = false;
        PlanName.clear();
        PlanPath.clear();
        NewPlanSource.clear();
    }

    // A native path within the programs' folder.
    QString Native(const QString& relative) const { return programs_ + relative; }

    void WriteFile(const QString& relative, const QByteArray& bytes) const {
        QFile file(Native(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // The shipped data files in the programs' folder, with a catalogue of one plan, "Alpha", whose
    // file is userdata/3.kv3.
    void InstallDataWithAlpha() const {
        for (const QString& name : QDir(WRITER_SOURCE_DATA).entryList(QDir::Files))
            ASSERT_TRUE(QFile::copy(WRITER_SOURCE_DATA + name, Native("data/" + name)));
        WriteFile("data/kv3.ini",
                  "[titles]\r\nAlpha=Alpha\r\n[Alpha]\r\nconame=Alpha Ltd\r\nfilename=3.kv3\r\n"
                  "[counter]\r\nno=5\r\n");
    }

    win::IniFile Catalogue() const { return win::IniFile(DataDir + "kv3.ini"); }

    QString programs_;
};

}  // namespace writer::testing
