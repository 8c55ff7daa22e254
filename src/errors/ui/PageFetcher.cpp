/*
 * Loads a page and makes the caller wait for it in a local event loop, which ends when the reply
 * finishes.
 */
#include "errors/ui/PageFetcher.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

namespace errors::ui {

platform::Result<QString> FetchPage(const QString& url, int timeoutMs)
{
    QNetworkAccessManager manager;
    QNetworkRequest request{QUrl(url)};
    request.setTransferTimeout(timeoutMs);
    QNetworkReply* reply = manager.get(request);
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    // abort() makes the reply emit finished, so a timeout leaves the loop by the same way as a
    // completed download.
    QObject::connect(&timer, &QTimer::timeout, reply, &QNetworkReply::abort);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    timer.start(timeoutMs);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    // A single-shot timer is inactive once it has fired; still active means the reply ended first.
    const bool timedOut = !timer.isActive();
    timer.stop();
    if (timedOut || reply->error() != QNetworkReply::NoError) {
        const QString reason = timedOut ? QStringLiteral("Zeitüberschreitung") : reply->errorString();
        reply->deleteLater();
        return platform::Error{-1, reason};
    }
    const QByteArray body = reply->readAll();
    reply->deleteLater();
    return QString::fromUtf8(body);
}

}  // namespace errors::ui
