// The operator at Qt's own dialogs and at the report windows' tables.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include "support/files.h"

namespace songhuo::testing {

// Answers the next modal dialog of this kind, once it is up.
template <typename Dialog>
class DialogAnswerer {
public:
    explicit DialogAnswerer(std::function<void(Dialog&)> answer) : answer_(std::move(answer)) {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible() || answered_) return;
            answered_ = true;
            answer_(*dialog);
        });
        timer_.start(5);
    }
    bool answered() const { return answered_; }

private:
    std::function<void(Dialog&)> answer_;
    QTimer timer_;
    bool answered_ = false;
};

// The operator types the file's path into the save dialog and presses Enter.
inline void typeFileName(QFileDialog& dialog, const fs::path& path) {
    auto* name = dialog.findChild<QLineEdit*>("fileNameEdit");
    ASSERT_TRUE(name);
    name->setText(QString::fromStdString(path.string()));
    QTest::keyClick(name, Qt::Key_Return);
}

// The text of a PDF, as poppler's pdftotext reads it: the pages one after
// the other, each ended by a form feed.
inline std::string pdfText(const fs::path& pdf) {
    const fs::path text = pdf.string() + ".txt";
    const std::string command = "pdftotext -enc UTF-8 '" + pdf.string() + "' '" + text.string() + "'";
    if (std::system(command.c_str()) != 0) return "(pdftotext failed)";
    return readBytes(text);
}

// A report window's table as it shows it, cells joined by "|".
inline std::vector<QString> tableRows(const QWidget& window) {
    auto* table = window.findChild<QTableWidget*>("table");
    std::vector<QString> rows;
    for (int r = 0; table && r < table->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < table->columnCount(); ++c) cells << (table->item(r, c) ? table->item(r, c)->text() : "");
        rows.push_back(cells.join('|'));
    }
    return rows;
}

}  // namespace songhuo::testing
