// The typing filter of the input fields as Qt's validator: it asks a plain
// function about every text an edit would leave. The texts it lets stand are
// all acceptable to Qt, so that the field itself decides the end of the input;
// a refused edit leaves the text as it was.
#pragma once

#include <QValidator>

#include <functional>
#include <utility>

namespace hv::widgets {

class EditFilter : public QValidator {
 public:
  EditFilter(std::function<bool(const QString& after)> allowed, QObject* parent)
      : QValidator(parent), allowed_(std::move(allowed)) {}
  State validate(QString& input, int&) const override { return allowed_(input) ? Acceptable : Invalid; }

 private:
  std::function<bool(const QString&)> allowed_;
};

}  // namespace hv::widgets
