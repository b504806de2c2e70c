/*
 * Turns two binary resources into the toolbar's items and the status bar's fields. Both files are
 * read whole first; then each passes the same length check against its own count word before its
 * pairs are given their meaning. The first failure ends the work with nothing returned and one
 * message, so a caller never gets one table without the other.
 */
#include "app/bars/bar_tables.h"

#include <QFile>

namespace tavoli {
namespace {

// `index` counts words, not bytes, and is not checked here: ReadPairs compares the length before
// it reads. The unsigned casts keep a byte such as 0xF0 from being sign-extended over the other
// half of the word.
std::uint16_t WordAt(QByteArrayView bytes, qsizetype index) {
  const auto low = static_cast<std::uint8_t>(bytes[2 * index]);
  const auto high = static_cast<std::uint8_t>(bytes[2 * index + 1]);
  return static_cast<std::uint16_t>(low | (high << 8));
}

void SetError(QString* error, const QString& text) {
  if (error != nullptr) *error = text;
}

// Returns the pairs of one table (count word first), or nothing when its length does not
// match its count.
std::optional<std::vector<std::pair<std::uint16_t, std::uint16_t>>> ReadPairs(QByteArrayView bytes,
                                                                              const char* name,
                                                                              QString* error) {
  if (bytes.size() < 2) {
    SetError(error, QStringLiteral("Tabuľka %1 je poškodená: chýba počet položiek (%2 B)")
                        .arg(QLatin1String(name))
                        .arg(bytes.size()));
    return std::nullopt;
  }
  const int count = WordAt(bytes, 0);
  // 2 bytes for the count and 4 for each pair, so 3 pairs need 14 bytes. The test for equality
  // refuses surplus bytes as well as a table cut short.
  const qsizetype expected = 2 + 4 * static_cast<qsizetype>(count);
  if (bytes.size() != expected) {
    SetError(error, QStringLiteral("Tabuľka %1 je poškodená: %2 položiek potrebuje %3 B, má %4 B")
                        .arg(QLatin1String(name))
                        .arg(count)
                        .arg(expected)
                        .arg(bytes.size()));
    return std::nullopt;
  }
  std::vector<std::pair<std::uint16_t, std::uint16_t>> pairs;
  pairs.reserve(count);
  // Word 0 is the count, so pair i lies in words 1 + 2i and 2 + 2i: pair 2 is words 5 and 6, bytes
  // 10 to 13.
  for (int i = 0; i < count; ++i)
    pairs.emplace_back(WordAt(bytes, 1 + 2 * i), WordAt(bytes, 2 + 2 * i));
  return pairs;
}

}  // namespace

std::optional<BarTables> ParseBarTables(QByteArrayView toolbar, QByteArrayView statusbar,
                                        QString* error) {
  const auto tool_pairs = ReadPairs(toolbar, "ToolBarData", error);
  if (!tool_pairs) return std::nullopt;
  const auto status_pairs = ReadPairs(statusbar, "StatusBarData", error);
  if (!status_pairs) return std::nullopt;

  BarTables tables;
  for (const auto& [picture, command] : *tool_pairs) tables.tool_bar.push_back({picture, command});
  for (std::size_t i = 0; i < status_pairs->size(); ++i) {
    const auto [width, alignment] = (*status_pairs)[i];
    // The value is unsigned, so this one comparison catches everything outside 0 to 2.
    if (alignment > StatusFieldSpec::kCentred) {
      SetError(error, QStringLiteral("Tabuľka StatusBarData je poškodená: pole %1 má zarovnanie %2")
                          .arg(i + 1)
                          .arg(alignment));
      return std::nullopt;
    }
    tables.status_bar.push_back({width, alignment});
  }
  return tables;
}

std::optional<BarTables> LoadBarTables(const QString& toolbar_path, const QString& statusbar_path,
                                       QString* error) {
  QByteArray contents[2];
  const QString* paths[2] = {&toolbar_path, &statusbar_path};
  for (int i = 0; i < 2; ++i) {
    QFile file(*paths[i]);
    // A file that opens but yields no bytes gets past this test and is refused by ReadPairs for
    // its missing count.
    if (!file.open(QIODevice::ReadOnly)) {
      SetError(error, QStringLiteral("Tabuľka %1 chýba (%2)")
                          .arg(QLatin1String(i == 0 ? "ToolBarData" : "StatusBarData"), *paths[i]));
      return std::nullopt;
    }
    contents[i] = file.readAll();
  }
  return ParseBarTables(contents[0], contents[1], error);
}

std::optional<BarTables> LoadBarTables(QString* error) {
  return LoadBarTables(QString::fromLatin1(kToolBarDataPath),
                       QString::fromLatin1(kStatusBarDataPath), error);
}

}  // namespace tavoli
