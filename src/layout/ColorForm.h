#pragma once
// "Color selection": the sixteen document colours as a grid of 2 rows of 8, the area they go to
// (foreground or background) and a sample in the colours chosen so far. Enter or a double click
// on a cell ends the form as OK does. A colour that is not one of the sixteen (from an edited
// settings file) shows no cell chosen and stays as it is unless a cell is picked for it.
#include <QDialog>
#include <cstdint>
#include <functional>

class QLabel;
class QRadioButton;
class QTableWidget;

class ColorForm final : public QDialog
{
    Q_OBJECT
  public:
    static constexpr int Grid = 501;
    static constexpr int ForegroundButton = 502;
    static constexpr int BackgroundButton = 503;
    static constexpr int Sample = 504;
    static constexpr int OkButton = 1;
    static constexpr int CancelButton = 2;
    static constexpr int HelpButton = 998;
    static constexpr int Columns = 8;

    // The colours are colour indexes, as FCOLOR and BCOLOR hold them.
    ColorForm(QWidget *owner, int32_t foreground, int32_t background);

    int32_t Foreground() const { return foreground_; }
    int32_t Background() const { return background_; }

    // Shows the form modally: 1 and the colours chosen on OK, 0 and the colours untouched otherwise.
    static int Run(QWidget *owner, int32_t &foreground, int32_t &background);
    // Where tests answer the form (see RunForm).
    static inline std::function<void(ColorForm &)> answer;

  private:
    void ShowArea(int area);
    void CellChosen(int row, int column);
    void ShowSample();

    QTableWidget *grid_;
    QLabel *sample_;
    QRadioButton *foregroundButton_;
    QRadioButton *backgroundButton_;
    int area_ = ForegroundButton;
    int32_t foreground_;
    int32_t background_;
    bool ready_ = false; // cells selected while the form sets itself up choose nothing
};
