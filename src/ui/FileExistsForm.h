#pragma once
// Asked when Write to file names a file that exists: append or overwrite, and with which separator.
#include <QDialog>

class QButtonGroup;

class FileExistsForm final : public QDialog
{
    Q_OBJECT
  public:
    static constexpr int Append = 5102;
    static constexpr int Overwrite = 701;
    static constexpr int Cancel = 2;

    // The separator variable shows the choice when the form opens and takes the choice on any button.
    FileExistsForm(QWidget *owner, int &separator);

  private:
    void Finish(int button);

    int &separator_;
    QButtonGroup *choices_;
};
