#pragma once
// "Apply changes": with two or more documents open, asks which of them a new colour or font goes
// to. Every document starts selected; OK marks the documents selected. With one document (or
// none) nothing is asked and the change goes to all.
#include <QDialog>
#include <QList>
#include <QPointer>
#include <functional>

class Document;
class QListWidget;

class ApplyForm final : public QDialog
{
    Q_OBJECT
  public:
    static constexpr int List = 401;
    static constexpr int SelectAllButton = 402;
    static constexpr int CurrentOnlyButton = 403;
    static constexpr int DeselectAllButton = 404;
    static constexpr int OkButton = 1;
    static constexpr int CancelButton = 2;
    static constexpr int HelpButton = 998;

    ApplyForm(QWidget *owner, const QList<Document *> &documents, Document *top);

    // Whether to go ahead. Afterwards a document receives the change when `onlyMarked` is false or
    // its apply mark is set; `onlyMarked` is true when OK left some document out.
    static bool Run(QWidget *owner, const QList<Document *> &documents, Document *top, bool &onlyMarked);
    // Where tests answer the form (see RunForm).
    static inline std::function<void(ApplyForm &)> answer;

  private:
    void Select(int button);
    void Save();

    QListWidget *list_;
    QList<QPointer<Document>> documents_;
    Document *top_;
    bool onlyMarked_ = true;
};
