#include "disccheck/archivecheck.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>
#include <system_error>

#include "cdmenu/archive/rarformat.h"
#include "cdmenu/archive/resulttexts.h"
#include "cdmenu/archive/unrararchive.h"
#include "platform/casefold.h"
#include "platform/paths.h"

namespace disccheck {

namespace fs = std::filesystem;

namespace {

// An archive of this many files, of this average size or less, has many small members.
constexpr std::uint64_t kManyMembers = 1000;
constexpr std::uint64_t kSmallMember = 64 * 1024;

// A message box's text on one line.
std::string OneLine(std::string text) {
  std::replace(text.begin(), text.end(), '\r', ' ');
  return text;
}

std::string Bytes(std::uint64_t bytes) {
  char text[48];
  if (bytes < 1024 * 1024)
    std::snprintf(text, sizeof text, "%llu bytes", static_cast<unsigned long long>(bytes));
  else
    std::snprintf(text, sizeof text, "%.1f MiB", static_cast<double>(bytes) / (1024.0 * 1024.0));
  return text;
}

std::string WindowsName(std::string name) {
  std::replace(name.begin(), name.end(), '/', '\\');
  return name;
}

// What Install's error box says for a failure code of the library.
std::string InstallSays(int code) { return OneLine(unrar::ExtractResultText(code)); }

bool AllDigits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The volumes of the set the first volume belongs to, as the folder holds them:
// NAME.partN.rar with the new numbering, else NAME.rar with NAME.r00, NAME.r01,
// ... (and .s00 and on past .r99).
std::vector<fs::path> VolumeFiles(const fs::path& first, bool newNumbering) {
  std::string name = platform::AsciiLower(first.filename().string());
  std::string stem;
  if (newNumbering) {
    auto part = name.rfind(".part");
    if (part == std::string::npos || name.size() < 4 || name.substr(name.size() - 4) != ".rar") return {};
    stem = name.substr(0, part);
  } else {
    auto dot = name.rfind('.');
    stem = name.substr(0, dot);
  }
  std::vector<fs::path> volumes;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(first.parent_path(), error)) {
    std::string other = platform::AsciiLower(entry.path().filename().string());
    if (other.size() <= stem.size() + 1 || other.compare(0, stem.size() + 1, stem + ".") != 0) continue;
    std::string rest = other.substr(stem.size() + 1);
    bool isVolume = newNumbering ? rest.size() > 8 && rest.compare(0, 4, "part") == 0 &&
                                       rest.substr(rest.size() - 4) == ".rar" &&
                                       AllDigits(rest.substr(4, rest.size() - 8))
                                 : rest == "rar" || (rest.size() == 3 && rest[0] >= 'r' && rest[0] <= 'z' &&
                                                     AllDigits(rest.substr(1)));
    if (isVolume) volumes.push_back(entry.path());
  }
  return volumes;
}

// The library's callbacks during a pass: volumes opened and missing, bytes
// unpacked.
class PassListener : public unrar::Listener {
public:
  explicit PassListener(std::function<void(std::size_t)> onData = {}) : onData_(std::move(onData)) {}
  bool ChangeVolCallback(const char* volumePath, int mode) override {
    if (mode == unrar::VolumeAsk) {
      missing = volumePath ? volumePath : "";
      return false;
    }
    opened.push_back(volumePath ? volumePath : "");
    return true;
  }
  bool ProcessDataCallback(const unsigned char*, std::size_t size) override {
    if (onData_) onData_(size);
    return true;
  }
  std::vector<std::string> opened;
  std::string missing;

private:
  std::function<void(std::size_t)> onData_;
};

class ArchiveChecks {
public:
  ArchiveChecks(const Disc& disc, const ProgressLine& progress) : disc_(disc), progress_(progress) {}

  std::vector<Finding> Run() {
    std::string value = disc_.ini ? disc_.ini->Value("Config", "Rar") : std::string();
    if (value.empty()) return {};
    file_ = LocateOnDisc(disc_, value);
    if (!file_.isFile) return {};  // the file checks say so
    name_ = ShownName(file_);
    if (!List()) return std::move(out_);
    Test();
    Volumes();
    Sizes();
    QuickOpen();
    return std::move(out_);
  }

private:
  void Add(Severity severity, const char* rule, const std::string& item, std::string message,
           const std::string& file = {}) {
    out_.push_back({Area::Archive, severity, rule, file.empty() ? name_ : file, 0, "", "", item, std::move(message)});
  }

  // The member headers, read without unpacking: counts and sizes, encrypted
  // members, whether the archive opens at all and is the first of its set.
  bool List() {
    int result = 0;
    auto archive = unrar::Archive::Open(file_.hostPath, unrar::Archive::Mode::List, result, &info_);
    if (!archive) {
      std::string said = unrar::OpenResultText(result, file_.windowsPath);
      Add(Severity::Error, "archive-open", "",
          said.empty() ? "the library cannot open it (code " + std::to_string(result) + "): Install ends without a word"
                       : "Install cannot open it and shows " + Quoted(OneLine(said)));
      return false;
    }
    if (info_.isVolume && !info_.isFirstVolume)
      Add(Severity::Error, "not-first-volume", "",
          "not the first volume of its set: Install would begin in the middle of the set");
    PassListener listener;
    archive->SetListener(&listener);
    unrar::Header header;
    int headerResult;
    while ((headerResult = archive->ReadHeader(header)) == 0) {
      ++members_;
      lastListed_ = header.memberName;
      if (header.isDirectory) ++folders_;
      total_ += header.unpackedSize;
      if (!header.isDirectory && (largestName_.empty() || header.unpackedSize > largest_))
        largest_ = header.unpackedSize, largestName_ = header.memberName;
      if (header.isEncrypted)
        Add(Severity::Error, "encrypted", header.memberName,
            "encrypted: the menu has no password to give, so Install stops at this member with " +
                Quoted(InstallSays(unrar::MissingPassword)));
      if (header.nameFromCodePage)
        Add(Severity::Warning, "name-code-page", header.memberName,
            "the name is stored in a code page, not as Unicode: Install writes it in the install folder as " +
                Quoted(WindowsName(unrar::MemberPath(header.memberName))));
      if (archive->Skip() != 0) break;
    }
    archive->SetListener(nullptr);
    // A header that cannot be read ends Install's loop with the failure's box (a
    // broken one, and a missing volume, are reported by the test pass).
    if (headerResult != 0 && headerResult != unrar::EndArchive && headerResult != unrar::BadData &&
        listener.missing.empty())
      Add(Severity::Error, "headers-unreadable", "",
          "the member list cannot be read (code " + std::to_string(headerResult) +
              (headerResult == unrar::MissingPassword ? ", encrypted" : "") + "): Install unpacks " +
              (members_ ? "what comes before" : "nothing") + " and stops with " + Quoted(InstallSays(headerResult)));
    return true;
  }

  // Every member unpacked in test mode, as Install unpacks it: what fails, and
  // what the player is told.
  void Test() {
    int result = 0;
    auto archive = unrar::Archive::Open(file_.hostPath, unrar::Archive::Mode::Extract, result);
    if (!archive) return;  // the listing said why
    bool failed = false;
    std::uint64_t done = 0;
    int shown = -1;
    auto report = [&](std::size_t size) {
      done += size;
      int percent = total_ ? static_cast<int>(std::min<std::uint64_t>(done * 100 / total_, 100)) : 100;
      if (progress_ && percent != shown) progress_("testing " + name_ + ": " + std::to_string(percent) + "%");
      shown = percent;
    };
    PassListener listener(report);
    archive->SetListener(&listener);
    unrar::Header header;
    int headerResult;
    std::string afterMissing;  // the box Install shows after the missing volume's, if any
    while ((headerResult = archive->ReadHeader(header)) == 0) {
      int tested = archive->Test();
      if (tested == 0) continue;
      std::string said = InstallSays(tested);
      if (!listener.missing.empty()) {
        if (header.unpackedSize != 0) afterMissing = said;
        failed = true;
        break;
      }
      std::string told = said.empty() ? "Install stops here without a word" : "Install stops here with " + Quoted(said);
      if (header.unpackedSize == 0) {
        Add(Severity::Note, "empty-member-fails", header.memberName,
            "fails its test (code " + std::to_string(tested) + "), which Install ignores for an empty member");
        continue;
      }
      failed = true;
      // The volume the library is in ends inside this member's data: the cause is
      // the cut, not the member.
      const std::string& volume = listener.opened.empty() ? file_.hostPath : listener.opened.back();
      if (header.memberName == lastListed_ && unrar::CheckVolumeEndOfFile(volume) == unrar::VolumeEnd::Cut)
        Add(Severity::Error, "cut-short", "",
            "the archive is cut short inside " + header.memberName + ": Install unpacks the members before it and "
            "stops there with " + Quoted(said),
            fs::path(volume).filename().string());
      else if (!header.isEncrypted)
        Add(Severity::Error, "member-fails", header.memberName,
            "fails its test (code " + std::to_string(tested) + "): " + told);
      break;
    }
    archive->SetListener(nullptr);
    if (headerResult == unrar::BadData)
      Add(Severity::Error, "header-broken", "", "a member header is broken: Install stops with \"File header broken\"");
    if (headerResult == unrar::EndArchive && !failed && listener.missing.empty() && archive->EndsCutShort()) {
      const std::string& last = listener.opened.empty() ? file_.hostPath : listener.opened.back();
      Add(Severity::Error, "cut-short", "",
          "cut short, its end is missing: Install unpacks what is there and stops with \"Unexpected end of "
          "archive\"",
          fs::path(last).filename().string());
    }
    missing_ = listener.missing;
    afterMissing_ = afterMissing;
    opened_ = std::move(listener.opened);
  }

  // A gap in the set: both boxes the player sees, what stays installed, and the
  // volumes past the gap, which are never read.
  void Gap(const std::vector<std::string>& unread) {
    std::string windows = platform::WindowsPath(missing_);
    if (windows.empty()) windows = missing_;
    std::string message = "this volume of the set is missing: Install stops with " +
                          Quoted(OneLine("Can't find file " + windows + ".\rProcess stopped..."));
    if (!afterMissing_.empty()) message += " and then " + Quoted(afterMissing_);
    message += "; the files unpacked before it stay in the install folder";
    if (!unread.empty()) {
      std::string list;
      for (std::size_t i = 0; i < unread.size(); ++i)
        list += (i == 0 ? "" : i + 1 == unread.size() ? " and " : ", ") + unread[i];
      message += ", and " + list + (unread.size() == 1 ? " is" : " are") + " never read";
    }
    Add(Severity::Error, "volume-missing", "", message, fs::path(missing_).filename().string());
  }

  // Volume files of the set that the library never opened: left over, misnamed
  // or out of order.
  void Volumes() {
    if (!info_.isVolume) return;
    std::set<std::string> read{fs::path(file_.hostPath).lexically_normal().string()};
    for (const auto& path : opened_) read.insert(fs::path(path).lexically_normal().string());
    std::vector<std::string> left;
    for (const auto& path : VolumeFiles(file_.hostPath, info_.newNumbering))
      if (!read.count(path.lexically_normal().string())) left.push_back(path.filename().string());
    std::sort(left.begin(), left.end());
    if (!missing_.empty()) {
      Gap(left);
      left.clear();
    }
    for (const auto& name : left)
      Add(Severity::Warning, "volume-unread", "", "looks like a volume of the set but the library never reads it", name);
    Add(Severity::Note, "volumes", "", std::to_string(read.size()) + (read.size() == 1 ? " volume" : " volumes") +
                                          " read in turn");
  }

  // rar's quick-open record keeps copies of some member headers (those of members
  // packed to more than 4 KB). Debian's UnRAR library, which the installed cdmenu
  // package loads, goes back to the record's start after each member whose header
  // the record lacks, when it has looked at the next header, and walks the record
  // again: with many small members the install grows with the square of their
  // number. The library the disc's own programs carry has that mended.
  void QuickOpen() {
    std::uint64_t files = members_ - folders_;
    if (files < kManyMembers || total_ / files > kSmallMember || !unrar::HasQuickOpenRecordInFile(file_.hostPath)) return;
    Add(Severity::Note, "quick-open", "",
        "a quick-open record and " + std::to_string(files) + " small files: where the record holds the headers of "
        "some of them and not of others (rar keeps those of files packed to more than 4 KB), Debian's UnRAR library "
        "(libunrar5, which the cdmenu package loads) reads the record again from its start for each file it lacks, "
        "so the install grows with the square of the files: measured with files of 1 to 10 KB, 1.7 s for 10,000, "
        "17 s for 40,000 and 90 s for 100,000, where `unrar x` takes 0.9, 3.5 and 8.7 s; the programs "
        "scripts/make-disc-image puts on a disc carry a library without that fault; made with `rar a -qo-`, it installs about as fast as unrar x with "
        "either library");
  }

  void Sizes() {
    std::string message = std::to_string(members_ - folders_) + (members_ - folders_ == 1 ? " file" : " files");
    if (folders_) message += " and " + std::to_string(folders_) + (folders_ == 1 ? " folder" : " folders");
    message += ", " + Bytes(total_) + " unpacked";
    if (!largestName_.empty()) message += "; the largest is " + largestName_ + " (" + Bytes(largest_) + ")";
    Add(Severity::Note, "sizes", "", message);
  }

  const Disc& disc_;
  const ProgressLine& progress_;
  DiscFile file_;
  std::string name_;
  unrar::ArchiveInfo info_;
  std::vector<std::string> opened_;
  std::string missing_;       // host path of the volume the library asked for and did not find
  std::string afterMissing_;  // the failure box that follows the missing volume's
  std::string lastListed_;    // the last member whose header the listing read
  std::uint64_t members_ = 0, folders_ = 0, total_ = 0, largest_ = 0;
  std::string largestName_;
  std::vector<Finding> out_;
};

} // namespace

std::vector<Finding> CheckArchive(const Disc& disc, const ProgressLine& progress) {
  return ArchiveChecks(disc, progress).Run();
}

} // namespace disccheck
