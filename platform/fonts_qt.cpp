// Font files loaded into the application's own font database.
#include "platform/fonts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QScreen>
#include <cmath>
#include <map>
#include <vector>

#include "platform/bundle.h"
#include "platform/rasterfont.h"

namespace platform {
namespace {

// Files of the design's typefaces that a system keeps outside its font configuration.
#ifdef _WIN32
const std::vector<QString> kHostFontFiles;  // Windows has them among its own fonts
#else
const std::vector<QString> kHostFontFiles = {"/usr/share/wine/fonts/ms_sans_serif.ttf"};
#endif

// A raster face and the outline faces made from it, one family for each layout size.
struct RasterFace {
  QString family;
  RasterFont font;
  std::map<int, QString> drawn;  // layout pixels per em -> the outline faces' family
};

std::vector<RasterFace>& RasterFaces() {
  static std::vector<RasterFace> faces;
  return faces;
}

double ScreenScale() {
  QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? screen->devicePixelRatio() : 1.0;
}

// How an outline face made from a strike is laid out and drawn: unhinted, its
// advances as they are. On Windows Qt draws unhinted faces with DirectWrite, which
// smooths every face; GDI draws them unsmoothed where asked, and its advances in
// whole pixels of the layout are the strike's where the screen's scale is whole.
QFont::HintingPreference RasterFaceHinting() {
#ifdef _WIN32
  const double scale = ScreenScale();
  if (std::abs(scale - std::round(scale)) < 1e-9) return QFont::PreferFullHinting;
#endif
  return QFont::PreferNoHinting;
}

// The family of the outline faces (regular and bold) of `face` for `layoutEm`, made
// and loaded when first asked for; empty when they cannot be.
QString DrawnFamily(RasterFace& face, int layoutEm) {
  if (auto known = face.drawn.find(layoutEm); known != face.drawn.end()) return known->second;
  const double scale = ScreenScale();
  std::vector<int> sizes = face.font.StrikeSizes();
  // The smallest strike is the one the design draws at its own size.
  StrikeChoice choice = ChooseStrike(sizes, sizes.front(), scale);
  QString family = QStringLiteral("%1 Pixels %2").arg(face.family).arg(layoutEm);
  for (bool bold : {false, true}) {
    std::vector<char> file = face.font.OutlineFace(choice, scale, layoutEm, bold, family.toStdString());
    if (file.empty() ||
        QFontDatabase::addApplicationFontFromData(QByteArray(file.data(), qsizetype(file.size()))) < 0) {
      family.clear();
      break;
    }
  }
  face.drawn.emplace(layoutEm, family);
  return family;
}

// Loads a font file. A raster face is also kept to be drawn through outline faces
// (its strikes as they are serve where those cannot be made).
bool AddFontFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return false;
  const QByteArray bytes = file.readAll();
  auto raster = RasterFont::Parse(std::span<const char>(bytes.constData(), std::size_t(bytes.size())));
  const bool isRaster = raster && !raster->Family().empty();
  if (isRaster) RasterFaces().push_back({QString::fromStdString(raster->Family()), std::move(*raster), {}});
  return QFontDatabase::addApplicationFontFromData(bytes) >= 0 || isRaster;
}

} // namespace

void AddDesignFontFiles() {
  bool loaded = false;
  std::string bundle = BundleFolder();
  if (!bundle.empty()) {
    QDir fonts(QString::fromStdString(bundle + "/fonts"));
    for (const QFileInfo& file : fonts.entryInfoList({"*.ttf", "*.otf"}, QDir::Files, QDir::Name))
      loaded |= AddFontFile(file.filePath());
  }
  if (loaded) return;
  for (const QString& file : kHostFontFiles)
    if (QFileInfo(file).isFile()) AddFontFile(file);
}

bool DrawInRasterFace(QFont& font, int layoutEm) {
  QStringList families = font.families();
  for (QString& family : families) {
    for (RasterFace& face : RasterFaces()) {
      if (family.compare(face.family, Qt::CaseInsensitive) != 0) continue;
      QString drawn = DrawnFamily(face, layoutEm);
      if (drawn.isEmpty()) return false;
      family = drawn;
      font.setFamilies(families);
      font.setPixelSize(layoutEm);
      font.setStyleStrategy(QFont::NoAntialias);
      font.setHintingPreference(RasterFaceHinting());
      return true;
    }
    if (QFontDatabase::hasFamily(family)) return false;
  }
  return false;
}

bool IsRasterFace(const QFont& font) {
  const QString first = font.families().value(0);
  for (const RasterFace& face : RasterFaces())
    for (const auto& [em, family] : face.drawn)
      if (first == family) return true;
  return false;
}

} // namespace platform
