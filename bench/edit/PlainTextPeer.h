#pragma once
// The peer the edit control is measured against: a QPlainTextEdit doing the same work the way a
// control on QTextDocument does it (pieces in without undo, replacements in one edit block).
#include <QPlainTextEdit>
#include <QString>

class PlainTextPeer : public QPlainTextEdit
{
  public:
    enum class Format { CrLf = 0, Lf = 1 };
    struct SearchRequest {
        QString find;
        QString replace;
        int start = -1;
        int stop = -1;
        int flags = 0;
    };
    static constexpr int ReplaceAll = 4;

    void LoadText(const QString &text);
    void FinishLoading() {}
    void SetCursorPosition(int p);
    int GetCursorPosition() const { return textCursor().position(); }
    QString AllText() const { return toPlainText(); }
    int GetNumChars() const { return document()->characterCount() - 1; }
    int ReplaceText(int first, int last, const QString &text);
    int Search(const SearchRequest &request);
    void Undo() { undo(); }
    void SetWrap(bool on) { setLineWrapMode(on ? WidgetWidth : NoWrap); }
    QString Export(int &p, int maxChars, Format format) const;
};
