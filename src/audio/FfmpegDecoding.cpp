#include "audio/FfmpegDecoding.h"

#include <dlfcn.h>

namespace {

// The library the headers were written for: a different major version has
// a different interface.
QByteArray sonameOf(const char* name, int major)
{
    return QByteArray(name) + ".so." + QByteArray::number(major);
}

struct Loaded {
    FfmpegDecoding functions;
    QString problem;
};

Loaded loadAll()
{
    Loaded out;
    // Kept for the life of the process: the functions are used until exit.
    void* format = ::dlopen(sonameOf("libavformat", LIBAVFORMAT_VERSION_MAJOR).constData(), RTLD_NOW | RTLD_LOCAL);
    void* codec = ::dlopen(sonameOf("libavcodec", LIBAVCODEC_VERSION_MAJOR).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!format || !codec) {
        out.problem
            = QStringLiteral("the FFmpeg libraries are not installed (%1)").arg(QString::fromLocal8Bit(::dlerror()));
        return out;
    }
    bool complete = true;
    const auto take = [&complete](void* library, const char* name, auto& function) {
        function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(::dlsym(library, name));
        complete = complete && function;
    };
    FfmpegDecoding& f = out.functions;
    take(format, "avformat_open_input", f.avformat_open_input);
    take(format, "avformat_find_stream_info", f.avformat_find_stream_info);
    take(format, "av_find_best_stream", f.av_find_best_stream);
    take(format, "av_read_frame", f.av_read_frame);
    take(format, "avformat_close_input", f.avformat_close_input);
    take(codec, "avcodec_alloc_context3", f.avcodec_alloc_context3);
    take(codec, "avcodec_free_context", f.avcodec_free_context);
    take(codec, "avcodec_parameters_to_context", f.avcodec_parameters_to_context);
    take(codec, "avcodec_open2", f.avcodec_open2);
    take(codec, "avcodec_send_packet", f.avcodec_send_packet);
    take(codec, "avcodec_receive_frame", f.avcodec_receive_frame);
    take(codec, "av_packet_alloc", f.av_packet_alloc);
    take(codec, "av_packet_free", f.av_packet_free);
    take(codec, "av_packet_unref", f.av_packet_unref);
    if (!complete)
        out.problem = QStringLiteral("the installed FFmpeg libraries lack a function this program needs");
    return out;
}

}

const FfmpegDecoding* FfmpegDecoding::load(QString* problem)
{
    static const Loaded libraries = loadAll();
    if (!libraries.problem.isEmpty()) {
        if (problem)
            *problem = libraries.problem;
        return nullptr;
    }
    return &libraries.functions;
}
