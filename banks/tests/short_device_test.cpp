// Every writer tells when its device took only part of the text, as a full
// disk does, so that the command writes nothing instead of a cut file.
#include <QIODevice>
#include <QString>
#include <algorithm>

#include "banks/formats/registry.h"
#include "banks/test_support/support.h"

namespace banks {
namespace {

// Takes at most `capacity` bytes in all, then no more.
class ShortDevice : public QIODevice {
  public:
    explicit ShortDevice(qint64 capacity) : capacity_(capacity) { open(QIODevice::WriteOnly); }

  protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char*, qint64 length) override {
        const qint64 taken = std::min(length, capacity_);
        capacity_ -= taken;
        return taken;
    }

  private:
    qint64 capacity_;
};

TEST(ShortDeviceTest, EveryWriterReportsATextThatDidNotFit) {
    const BankQuestion question = test_support::Question(QStringLiteral("Столица Франции?"),
                                                         {"Париж", "Лион", "Ницца", "Марсель"},
                                                         false, {true, false, false, false});
    for (const BankFormat& format : BankFormats()) {
        SCOPED_TRACE(format.name);
        ShortDevice device(10);
        const auto writer = format.makeWriter(device, {});
        ASSERT_EQ(writer->write(question, 1), std::nullopt);
        EXPECT_FALSE(writer->finish());
    }
}

}  // namespace
}  // namespace banks
