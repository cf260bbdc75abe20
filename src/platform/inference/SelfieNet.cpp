/*
 * Translates the operators of the built-in TensorFlow Lite graph, in the order of the file, into
 * layers of an OpenCV network. A dequantize operator becomes a constant in `m_weights`; any other
 * becomes a layer, whose id is kept in `m_producers` under its output tensor. Later operators look
 * up their inputs in these two maps, so the order has to be kept.
 */
#include "platform/inference/SelfieNet.h"

#include "platform/inference/FlatTable.h"

#include <cstring>
#include <map>
#include <variant>

/// Compiled from the pinned package by Segmentation.cmake.
extern "C" const unsigned char velistoSelfieModel[];

namespace velisto {

namespace {

// The part of TensorFlow Lite's schema that this one model uses.
enum ModelField { modelOperatorCodes = 1, modelGraphs = 2, modelBuffers = 4 };
enum GraphField { graphTensors = 0, graphInputs = 1, graphOperators = 3 };
enum TensorField { tensorShape = 0, tensorBuffer = 2 };
enum OperatorField { operatorCodeIndex = 0, operatorInputs = 1, operatorOutputs = 2, operatorOptions = 4 };
constexpr int codeBuiltin = 0;
constexpr int bufferData = 0;
// The same position serves the options of both the plain and the depthwise convolution.
constexpr int convolutionStride = 1;

/// The order of a tensor's axes there. OpenCV wants the channels before height and width.
enum Axis { batchAxis, heightAxis, widthAxis, channelAxis };

// The number in the file is cast straight to this type, so the values have to remain those of the
// schema.
enum class Operation : int8_t {
    add = 0,
    averagePool = 1,
    convolution = 3,
    depthwiseConvolution = 4,
    dequantize = 6,
    logistic = 14,
    multiply = 18,
    relu = 19,
    resizeBilinear = 23,
    transposedConvolution = 32, ///< The model's only custom operator.
    mean = 40,
    hardSwish = 117,
};

struct Operator {
    FlatTable table;
    Operation operation;
    std::vector<int> inputs; ///< Tensors; for a convolution the picture, the kernel and the bias.
    int output;
};

// The variant keeps each setting's type for `set`. A `true` is stored as the integer 1.
cv::dnn::LayerParams layer(const char* type, const std::map<std::string, std::variant<int, const char*>>& settings = {})
{
    cv::dnn::LayerParams params;
    params.type = type;
    for (const auto& setting : settings)
        std::visit([&](auto value) { params.set(setting.first, value); }, setting.second);
    return params;
}

class NetBuilder {
public:
    cv::dnn::Net build()
    {
        for (int index = 0; index < m_graph.count(graphOperators); ++index) {
            const Operator op = operatorAt(index);
            // Unpacking the weights is done once, while building, so it costs nothing when the
            // network runs.
            if (op.operation == Operation::dequantize)
                m_weights[op.output] = halfFloatConstant(op.inputs[0]);
            else
                addLayer(op);
        }
        return m_net;
    }

private:
    Operator operatorAt(int index) const
    {
        const FlatTable table = m_graph.element(graphOperators, index);
        // An operator holds only an index into the model's list of operator codes; what it does is
        // written there.
        const FlatTable code = m_model.element(modelOperatorCodes, table.number<int32_t>(operatorCodeIndex));
        return {table, static_cast<Operation>(code.number<int8_t>(codeBuiltin)), table.integers(operatorInputs),
                table.integers(operatorOutputs)[0]};
    }

    std::vector<int> shapeOf(int tensor) const { return m_graph.element(graphTensors, tensor).integers(tensorShape); }

    cv::Mat halfFloatConstant(int tensor) const
    {
        const auto buffer = m_graph.element(graphTensors, tensor).number<int32_t>(tensorBuffer);
        cv::Mat values(shapeOf(tensor), CV_16F);
        // The byte count follows from the shape: a kernel of 16×3×3×3 has 432 values and takes 864
        // bytes.
        std::memcpy(values.data, m_model.element(modelBuffers, buffer).elements(bufferData),
                    values.total() * values.elemSize());
        values.convertTo(values, CV_32F);
        return values;
    }

    void addLayer(const Operator& op)
    {
        cv::dnn::LayerParams params = layerFor(op);
        // Named after its output tensor, which keeps the names distinct.
        const int id = m_net.addLayer(std::to_string(op.output), params.type, params);
        const bool joinsTwo = op.operation == Operation::add || op.operation == Operation::multiply;
        // Only these two join two computed tensors. The kernel and bias of a convolution are set
        // as its blobs instead, and a resize gets its size from the output's shape.
        for (int input = 0; input < (joinsTwo ? 2 : 1); ++input)
            m_net.connect(m_producers.at(op.inputs[input]), 0, id, input);
        m_producers[op.output] = id;
    }

    cv::dnn::LayerParams layerFor(const Operator& op) const
    {
        switch (op.operation) {
        case Operation::convolution:
        case Operation::depthwiseConvolution:
        case Operation::transposedConvolution:
            return convolution(op);
        case Operation::averagePool: // Both are only ever taken over the whole picture.
        case Operation::mean:
            return layer("Pooling", {{"pool", "ave"}, {"global_pooling", true}});
        case Operation::resizeBilinear:
            return layer("Resize", {{"interpolation", "opencv_linear"},
                                    {"half_pixel_centers", true},
                                    {"height", shapeOf(op.output)[heightAxis]},
                                    {"width", shapeOf(op.output)[widthAxis]}});
        case Operation::add:
            return layer("Eltwise", {{"operation", "sum"}});
        case Operation::multiply: // By one factor for each channel.
            return layer("Scale", {{"bias_term", false}});
        case Operation::logistic:
            return layer("Sigmoid");
        case Operation::relu:
            return layer("ReLU");
        case Operation::hardSwish:
            return layer("HardSwish");
        // `build` handles dequantize before it gets here, so this stops at operators that have no
        // translation.
        default:
            CV_Error(cv::Error::StsNotImplemented, "unknown operator");
        }
    }

    cv::dnn::LayerParams convolution(const Operator& op) const
    {
        const std::vector<int> kernelShape = shapeOf(op.inputs[1]);
        // Only the height is read, so the kernels have to be square.
        const int kernelSize = kernelShape[heightAxis];
        cv::dnn::LayerParams params;
        if (op.operation == Operation::transposedConvolution) {
            // With a stride as long as the kernel, each input pixel fills a block of its own: a
            // kernel of 2 turns 72 rows into 71 · 2 + 2 = 144.
            params = layer("Deconvolution", {{"stride", kernelSize}});
        } else {
            const bool isDepthwise = op.operation == Operation::depthwiseConvolution;
            // One stride serves both directions. A depthwise convolution has one group for each
            // channel, so every channel is filtered by itself. "SAME" pads so that the output is
            // the input divided by the stride, rounded up: 144 rows at stride 2 give 72.
            params = layer("Convolution", {{"stride", op.table.table(operatorOptions).number<int>(convolutionStride)},
                                           {"group", isDepthwise ? kernelShape[channelAxis] : 1},
                                           {"pad_mode", "SAME"}});
        }
        params.set("kernel_size", kernelSize);
        params.set("num_output", shapeOf(op.output)[channelAxis]);

        // Lists, for each axis of the result, the axis it comes from. A plain kernel of 16×3×3×8
        // becomes 16×8×3×3; a depthwise one of 1×3×3×16 becomes 16×1×3×3.
        const std::vector<int> axes = op.operation == Operation::convolution
                                          ? std::vector<int>{batchAxis, channelAxis, heightAxis, widthAxis}
                                          : std::vector<int>{channelAxis, batchAxis, heightAxis, widthAxis};
        cv::Mat kernel;
        cv::transposeND(m_weights.at(op.inputs[1]), axes, kernel);
        params.blobs = {kernel, m_weights.at(op.inputs[2])};
        return params;
    }

    // The id of the layer that OpenCV creates in every network and that `setInput` feeds.
    static constexpr int inputLayer = 0;

    // The order of these members matters: the graph is found through the model, and the first
    // producer through the graph.
    const FlatTable m_model = FlatTable::root(velistoSelfieModel);
    const FlatTable m_graph = m_model.element(modelGraphs, 0);
    cv::dnn::Net m_net;
    std::map<int, cv::Mat> m_weights;                                               ///< By tensor.
    std::map<int, int> m_producers{{m_graph.integers(graphInputs)[0], inputLayer}}; ///< The layer behind each tensor.
};

} // namespace

cv::dnn::Net buildSelfieNet()
{
    return NetBuilder().build();
}

} // namespace velisto
