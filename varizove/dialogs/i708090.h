// The I 70-80-90 check of one photometric file: the largest intensity over the
// stored C-planes at 70, 80, 90 and 95 degrees for an inclination of the
// luminaire, and the luminous-intensity class those four values reach.
#pragma once

#include <QDialog>
#include <QString>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;

namespace hv {
class Matrix;
}
namespace hv::widgets {
class DecimalField;
}

namespace mdlGlobal {

// The vertical angles of the check, in the order of the fields.
inline constexpr std::array<float, 4> kI708090Angles = {70.0f, 80.0f, 90.0f, 95.0f};

// The maxima (cd/klm) at the four angles of the file tilted by `inclination`
// degrees, in the order of kI708090Angles. An angle above the table's last
// vertical angle gives 0, and no value below 0 counts. Fewer than four values
// say the computation failed at the next angle (none when the file cannot be
// read in `format`).
std::vector<float> I708090Maxima(const std::string& file, std::int32_t format, float inclination);
// The same over a matrix as it stands (read and tilted by the caller).
std::vector<float> I708090Maxima(const hv::Matrix& table);

// "G6" to "G1" by the first row of the class table the four values meet, else
// text 2358 ("Can't be classified"). Every bound holds when the value is not
// greater than it.
QString I708090Class(double i70, double i80, double i90, double i95);

// The modal I 70-80-90 dialog.
class frmI708090 : public QDialog {
  Q_OBJECT

 public:
  explicit frmI708090(QWidget* parent = nullptr);

  // Stores the file and format, computes at inclination 0 and shows the
  // dialog modally; returns when it has closed.
  void ShowData(const QString& file, std::int32_t format);
  // Stores the file and format and computes at inclination 0 without showing
  // (ShowData's first half).
  void Prepare(const QString& file, std::int32_t format);

  hv::widgets::DecimalField& txtInclination() { return *inclination_; }
  hv::widgets::DecimalField& txtI(int index) { return *intensities_[static_cast<std::size_t>(index)]; }
  QLineEdit& txtClass() { return *class_; }
  static constexpr int kHelpContext = 22000;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Compute();
  void Clear();

  QString file_;
  std::int32_t format_ = 0;
  hv::widgets::DecimalField* inclination_;
  std::array<hv::widgets::DecimalField*, 4> intensities_{};
  QLineEdit* class_;
};

}  // namespace mdlGlobal
