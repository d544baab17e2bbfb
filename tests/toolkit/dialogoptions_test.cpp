// The options a file dialog shows under its list: the user's answer is taken
// with the file chosen, and a dialog cancelled leaves them as they were.

#include "support.h"
#include "toolkit/optionsrow.h"
#include "toolkit/savedialog.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct AnswerCase {
    const char *what;
    QString file; // empty: the user cancels
    int framing;  // as the options are left
    int legend;
};

TEST(AskSaveFile, TakesTheOptionsAnsweredOnlyWithAFile)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    testing_support::ScriptedDialogs dialog;
    toolkit::SaveDialog::replace(&dialog);
    const AnswerCase cases[] = {
        {"a file chosen", QStringLiteral("a.png"), 1, 0},
        {"cancelled", {}, 0, 1},
    };
    for (const AnswerCase &row : cases) {
        SCOPED_TRACE(row.what);
        toolkit::DialogOptions options = {{{QStringLiteral("&Sulle curve"), QStringLiteral("&Tutto il campo")}, 0},
                                          {{QStringLiteral("&Legenda")}, 1}};
        dialog.setOptions = {{QStringLiteral("Tutto il campo"), true}, {QStringLiteral("Legenda"), false}};
        dialog.answerPath = row.file.isEmpty() ? QString() : folder.filePath(row.file);
        const auto chosen = toolkit::askSaveFile(QStringLiteral("Esporta"), QStringLiteral("morvelta.png"),
                                                 {{QStringLiteral("PNG (*.png)"), QStringLiteral("png")}},
                                                 toolkit::Folder::Pictures, folder.path(), &options);
        EXPECT_EQ(chosen.has_value(), !row.file.isEmpty());
        ASSERT_EQ(dialog.last().options.size(), 2U); // shown as they were
        EXPECT_EQ(dialog.last().options[0].chosen, 0);
        EXPECT_EQ(options[0].chosen, row.framing);
        EXPECT_EQ(options[1].chosen, row.legend);
    }
    toolkit::SaveDialog::replace(nullptr);
}

} // namespace
