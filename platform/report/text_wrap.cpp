#include "platform/report/text_wrap.h"

namespace hv::report {
namespace {

QString TrimEnd(const QString& s) {
  qsizetype end = s.size();
  while (end > 0 && s.at(end - 1) == u' ') --end;
  return s.left(end);
}

QStringList Paragraphs(const QString& text) {
  // Most printed texts are one line, numbers above all: kept whole, they share
  // the text's storage instead of being copied letter by letter.
  if (!text.contains(u'\r') && !text.contains(u'\n')) return text.isEmpty() ? QStringList() : QStringList{text};
  QStringList paragraphs;
  QString current;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text.at(i);
    if (c == u'\r' || c == u'\n') {
      paragraphs << current;
      current.clear();
      if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n') ++i;
    } else {
      current += c;
    }
  }
  if (!current.isEmpty()) paragraphs << current;
  return paragraphs;
}

class Wrapper {
 public:
  Wrapper(const TextFont& font, double width, const TextMeasurer& measurer)
      : font_(font), width_(width), measurer_(measurer) {}

  void Paragraph(const QString& paragraph) {
    line_.clear();
    qsizetype i = 0;
    while (i < paragraph.size()) {
      qsizetype end = i;
      while (end < paragraph.size() && paragraph.at(end) != u' ') ++end;
      while (end < paragraph.size() && paragraph.at(end) == u' ') ++end;
      Word(paragraph.mid(i, end - i));
      i = end;
    }
    lines_ << line_;
  }
  QStringList Lines() const { return lines_; }

 private:
  bool Fits(const QString& s) const { return measurer_.Width(TrimEnd(s), font_) <= width_ + 1e-6; }

  void Word(const QString& word) {
    if (!line_.isEmpty()) {
      if (Fits(line_ + word)) {
        line_ += word;
        return;
      }
      lines_ << TrimEnd(line_);
      line_.clear();
    }
    if (Fits(word)) {
      line_ = word;
      return;
    }
    // A word wider than the frame breaks between characters.
    const QString letters = TrimEnd(word);
    QString piece;
    for (qsizetype i = 0; i < letters.size();) {
      const qsizetype n = (letters.at(i).isHighSurrogate() && i + 1 < letters.size()) ? 2 : 1;
      const QString next = letters.mid(i, n);
      if (!piece.isEmpty() && !Fits(piece + next)) {
        lines_ << piece;
        piece.clear();
      }
      piece += next;
      i += n;
    }
    line_ = piece + word.mid(letters.size());
  }

  const TextFont& font_;
  double width_;
  const TextMeasurer& measurer_;
  QString line_;
  QStringList lines_;
};

}  // namespace

QStringList WrapText(const QString& text, const TextFont& font, double width, bool wordWrap,
                     const TextMeasurer& measurer) {
  const QStringList paragraphs = Paragraphs(text);
  if (!wordWrap) return paragraphs;
  Wrapper wrapper(font, width, measurer);
  for (const QString& paragraph : paragraphs) wrapper.Paragraph(paragraph);
  return wrapper.Lines();
}

}  // namespace hv::report
