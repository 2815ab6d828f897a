#pragma once

#include <QColor>
#include <QSizeF>
#include <QString>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "chart/artists/artist_cache.h"
#include "chart/axes/axes.h"
#include "chart/axes/cartesian_axes.h"

class QImage;
class QPainter;

namespace chart {

class PendingFile;

/// How a figure is saved.
struct SaveOptions {
    double dpi = 100.0;  ///< output resolution; also written as the JPEG and PNG density
    bool tight = true;   ///< crop to the drawn content plus `padIn`
    double padIn = 0.1;
    int quality = 90;  ///< JPEG quality 1..100
    /// Told how far the writing has come: (0, strips) once the crop is settled, then
    /// (k, strips) after the k-th strip is painted; a vector file is one strip. Called on
    /// the saving thread. May be empty.
    std::function<void(int done, int strips)> progress = nullptr;
};

/// A figure: a size in inches, a dpi, face and edge colours, and its plot areas. Not copyable.
/// A figure may be built on one thread and drawn or saved on another, one thread at a time.
class Figure {
public:
    /// A figure of `widthIn` x `heightIn` inches at `dpi`. Throws OptionError for a size or
    /// dpi that is not a positive finite number.
    Figure(double widthIn = 6.4, double heightIn = 4.8, double dpi = 100.0, QColor face = Qt::white,
           QColor edge = Qt::white);
    Figure(const Figure&) = delete;
    Figure& operator=(const Figure&) = delete;
    ~Figure();

    QSizeF sizeInches() const { return m_sizeIn; }
    /// Throws OptionError for a non-positive or non-finite size.
    void setSizeInches(double widthIn, double heightIn);
    double dpi() const { return m_dpi; }
    void setDpi(double dpi);
    QColor faceColor() const { return m_face; }
    void setFaceColor(QColor c) { m_face = c; }
    QColor edgeColor() const { return m_edge; }
    void setEdgeColor(QColor c) { m_edge = c; }

    /// Makes a plot area of class `T` from `args` (its constructor's, a rectangle in figure
    /// fractions first) and adds it; the figure owns it. Returns it as a `T`.
    template <class T, class... Args,
              class = std::enable_if_t<std::is_base_of_v<Axes, T> &&
                                       std::is_constructible_v<T, Args&&...>>>
    T& addAxes(Args&&... args) {
        return addAxes(std::make_unique<T>(std::forward<Args>(args)...));
    }
    /// Adds a plot area made elsewhere (by makeAxes<T>() of a projection, say); the figure owns
    /// it. Returns it as a `T`. Throws OptionError for a null pointer.
    template <class T>
    T& addAxes(std::unique_ptr<T> axes) {
        static_assert(std::is_base_of_v<Axes, T>, "addAxes: T is not a plot area");
        T& ref = checked(axes.get());
        m_axes.push_back(std::move(axes));
        return ref;
    }
    /// Adds a Cartesian area in cell `index` (from 1, row by row) of a rows x cols grid.
    /// Throws OptionError for a grid or index out of range.
    CartesianAxes& addSubplot(int rows = 1, int cols = 1, int index = 1);
    const std::vector<std::unique_ptr<Axes>>& axes() const { return m_axes; }
    /// Removes every plot area.
    void clear();

    /// Device pixel size at `dpi`.
    QSizeF sizePx(double dpi) const { return {m_sizeIn.width() * dpi, m_sizeIn.height() * dpi}; }
    /// The device box (pixels at `dpi`, y down, figure origin) of everything drawn, before padding.
    QRectF contentBox(double dpi) const;
    /// The integer pixel region a save at `opts` writes, in figure device pixels.
    QRect outputRect(const SaveOptions& opts) const;

    /// Paints the figure at `dpi` into `p`, whose device origin is the figure's (translate the
    /// painter for a part); `clip` is the region of figure pixels actually needed.
    void paint(QPainter& p, double dpi, const QRectF& clip) const;
    /// Renders the region of `opts` into a new image (small figures and tests).
    QImage render(const SaveOptions& opts) const;

    /// Writes the figure at `path` in the format its extension names (.jpg/.jpeg, .png: rendered
    /// in strips; .svg, .pdf: the same drawing as vectors), cropped as `opts` asks, through a
    /// temporary file in the target folder that replaces `path` only when complete. Throws
    /// ExportError with a clear message (nothing is left behind) on any failure, an unknown
    /// extension included.
    void save(const QString& path, const SaveOptions& opts) const;
    /// The same into `file` (not finished or published; see PendingFile), in the format its
    /// path names. Throws ExportError as save(path) does.
    void save(PendingFile& file, const SaveOptions& opts) const;

private:
    // What a save works out once before it paints: what the artists prepare, and what each
    // plot area lays out for the size and dpi (empty or null = each lays itself out as it is
    // drawn). Kept until the last strip is painted.
    struct Prepared {
        ArtistCache cache;
        std::vector<std::shared_ptr<const AxesLayout>> layouts;
        std::vector<QRectF> extents;  ///< each plot area's, once asked for (extentsOf())
    };
    // Prepares every plot area's artists, then lays the areas out, for a save at `dpi`.
    void prepare(double dpi, Prepared& out) const;
    QRectF contentBox(double dpi, Prepared& prep) const;
    // Each plot area's device extent at `dpi`, worked out once per preparation.
    const std::vector<QRectF>& extentsOf(double dpi, Prepared& prep) const;
    QRect outputRect(const SaveOptions& opts, Prepared& prep) const;
    void paint(QPainter& p, double dpi, const QRectF& clip, Prepared& prep) const;
    template <class T>
    static T& checked(T* axes) {
        if (!axes) throwNoAxes();
        return *axes;
    }
    [[noreturn]] static void throwNoAxes();

    QSizeF m_sizeIn;
    double m_dpi;
    QColor m_face, m_edge;
    std::vector<std::unique_ptr<Axes>> m_axes;
};

/// The rect (left, bottom, width, height in figure fractions) of cell `index` (from 1, row by
/// row) of a rows x cols grid of plot areas. Throws OptionError for a grid or index out of range.
QRectF subplotRect(int rows, int cols, int index);

/// Makes a new figure and makes it current.
std::shared_ptr<Figure> newFigure(double widthIn = 6.4, double heightIn = 4.8, double dpi = 100.0,
                                  QColor face = Qt::white, QColor edge = Qt::white);
/// The current figure (a new default one when there is none). Thread-safe.
std::shared_ptr<Figure> currentFigure();
/// Makes `fig` the current figure.
void setCurrentFigure(std::shared_ptr<Figure> fig);

}  // namespace chart
